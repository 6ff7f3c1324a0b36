add_executable(bench_payables PayablesBench.cpp)
target_link_libraries(bench_payables PRIVATE k7_finance k7_finance_data k7_dialogs k7_grid k7_core
  k7_platform_ui k7_platform Qt6::Widgets Qt6::Sql)
set_target_properties(bench_payables PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
k7_warnings(bench_payables)
