#pragma once
// The core's strings as Qt's: the one way the windows turn them into
// QString. The core speaks UTF-8 in its messages and Windows-1251 in its
// panes and tables.

#include <QString>

#include <string_view>

#include "codepage.h"

inline QString QStringFromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString QStringFromCp1251(std::string_view bytes)
{
    return QStringFromUtf8(minipas::ToUtf8(bytes));
}
