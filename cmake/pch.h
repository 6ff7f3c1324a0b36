// Precompiled header shared by every target: the heavy Qt and standard headers.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
