// Every Russian text of the translator, in one place. They are written here
// in UTF-8; the phases write them into the panes in Windows-1251.
#pragma once

#include <string_view>

namespace minipas::messages {

// The error pane's messages of phase 4, by number; kSyntax below holds
// their texts in this order. Message 5 names the repeated variable between
// its two halves.
enum SyntaxMessageId : int {
    kNoProgramKeyword = 1,
    kNoProgramName = 2,
    kNoSemicolon = 3,
    kNoDeclarations = 4,
    kRepeatedVariable = 5,
    kNoVariableName = 6,
    kNoColon = 7,
    kUnknownType = 8,
    kNoBegin = 9,
    kNoSelector = 10,
    kNoOf = 11,
    kNoCaseLabel = 12,
    kNoColonAfterLabel = 13,
    kNoVariableInAssignment = 14,
    kNoAssign = 15,
    kNoEnd = 16,
    kNoErrors = 17,
};

inline constexpr std::string_view kSyntax[] = {
    "",
    "не найдено PROGRAM",                                   // 1
    "Не найдено имя программы",                             // 2
    "Пропущен символ \";\"",                                // 3
    "Не найден раздел описаний",                            // 4
    "",                                                     // 5, see below
    "Не найдено имя переменной",                            // 6
    "Пропущен символ \":\"",                                // 7
    "Неизвестный тип переменной",                           // 8
    "Не найдено начало раздела операторов: \"BEGIN\"",      // 9
    "Не найдено <СЕЛЕКТОР> в CASE",                         // 10
    "Не найден \"OF\"",                                     // 11
    "Не найдена <МЕТКА CASE>",                              // 12
    "Пропущен символ \":\" после <МЕТКИ CASE>",             // 13
    "Не найдено имя переменной в операторе присваивания",  // 14
    "Пропущен терминальный символ \":=\"",                  // 15
    "Не найден конец раздела операторов: \"END\"",          // 16
    "Ошибок нет.",                                          // 17
};
inline constexpr std::string_view kRepeatedBefore = "Повторное описание переменной \"";
inline constexpr std::string_view kRepeatedAfter = "\" в разделе VAR";

// The three headings of the lexical report.
inline constexpr std::string_view kReportIdentifiers = "Таблица символических имён:";
inline constexpr std::string_view kReportLiterals = "Таблица литералов:";
inline constexpr std::string_view kReportLexemes = "Список лексем :";

// The message box of the run-all command when the syntax check failed.
inline constexpr std::string_view kRunAllCancelledText = "Ошибка в исходном тексте";
inline constexpr std::string_view kRunAllCancelledCaption = "Трансляция отменена.";

}  // namespace minipas::messages
