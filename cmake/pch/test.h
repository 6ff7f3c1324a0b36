// Precompiled for the test programs and their support: the window set and
// googletest. QtTest stays out: its headers test macros that Qt's CMake
// defines per folder, which would make the header unusable elsewhere.
#pragma once
#include "ui.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
