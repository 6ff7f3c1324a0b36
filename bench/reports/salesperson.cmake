# The salesperson report over 1 000 000 spot rows against its raw statement,
# and its print of 5 000 rows against libxlsxwriter writing the same cells.
add_executable(bench_reports_salesperson SalespersonBench.cpp)
target_link_libraries(bench_reports_salesperson PRIVATE k7_reports_data k7_workbook k7_core k7_platform Qt6::Sql)
pkg_check_modules(SALESPERSON_XLSXWRITER IMPORTED_TARGET xlsxwriter)
if(SALESPERSON_XLSXWRITER_FOUND)
  target_link_libraries(bench_reports_salesperson PRIVATE PkgConfig::SALESPERSON_XLSXWRITER)
  target_compile_definitions(bench_reports_salesperson PRIVATE K7_HAVE_XLSXWRITER)
endif()
add_dependencies(bench_reports_salesperson k7_templates)
set_target_properties(bench_reports_salesperson PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
k7_warnings(bench_reports_salesperson)
