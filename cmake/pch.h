// Precompiled header shared by every target: the Qt and standard headers
// nearly every file includes. Kept lean: a large one costs more to load in
// every file than it saves.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
