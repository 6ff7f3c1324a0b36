UPDATE sys_MediaType_Control SET GRPs_Flag = 1 WHERE Media_Type_SYS = 'TV';
