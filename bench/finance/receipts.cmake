add_executable(bench_receipts ReceiptWriteOffBench.cpp)
target_link_libraries(bench_receipts PRIVATE k7_finance_data k7_core k7_platform Qt6::Sql)
set_target_properties(bench_receipts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
k7_warnings(bench_receipts)
