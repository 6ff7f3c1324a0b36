# The vendor audit and the vendor name conflict query.
k7_test(test_analysis_vendorcheck
  SOURCES VendorCheckTest.cpp
  LIBS k7_analysis k7_readback)
# Both opened from the wired program's vendor menu on the demo database.
k7_test(test_analysis_vendorcheck_demo
  SOURCES VendorCheckDemoTest.cpp
  LIBS k7_app)
