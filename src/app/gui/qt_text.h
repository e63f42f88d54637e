#pragma once

#include <QString>
#include <string>

namespace qs {

// Texts are UTF-8 std::string in the models and QString in the widgets.
inline QString ToQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStdString(const QString& text) { return text.toStdString(); }

}  // namespace qs
