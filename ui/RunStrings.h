#pragma once
// Every text the window "Выполнение" shows, in one place (UTF-8). The
// notes of the lines and the messages of a stopped run come from the
// translator (messages.h).

#include <string_view>

#include "messages.h"

namespace RunText {

inline constexpr char kCaption[] = "Выполнение";
inline constexpr char kMenuItem[] = "Вы&полнение...";  // "&": Alt+П in the menu
inline constexpr const char* kColumns[] = {"Переменная", "Начальное значение", "Значение"};
inline constexpr char kAx[] = "Регистр AX:";
inline constexpr char kZeroFlag[] = "Флаг нуля ZF:";
inline constexpr char kNextLine[] = "Следующая строка (%1):";
inline constexpr char kNoNextLine[] = "Следующей строки нет.";
// A run that stopped: the line it stopped on and its instruction.
inline constexpr char kStoppedAt[] = "Остановка на строке %1: %2";
// The hexadecimal form beside a value, as the assembler writes it.
inline constexpr char kHexColumn[] = "Шестнадцатеричное";
inline constexpr char kStep[] = "Шаг";
inline constexpr char kRun[] = "До конца";
inline constexpr char kRestart[] = "Сначала";
inline constexpr char kClose[] = "Закрыть";
inline constexpr char kSteps[] = "Выполнено шагов: %1";
inline constexpr char kUnset[] = "?";
// A starting value that is no INTEGER, said beside its cell: the run's
// rule, kept with the translator's messages (messages.h).
inline constexpr std::string_view kBadStart = minipas::messages::run::kBadStart;

}  // namespace RunText
