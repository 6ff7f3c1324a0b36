#include "VendorFixture.h"
