# The project, company and brand sales analyses against their raw statements.
add_executable(bench_salesanalysis SalesAnalysisBench.cpp)
target_link_libraries(bench_salesanalysis PRIVATE k7_reports_data k7_core k7_platform Qt6::Sql)
set_target_properties(bench_salesanalysis PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
k7_warnings(bench_salesanalysis)
