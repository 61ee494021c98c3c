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

// The tree of the syntax check: the name of each rule and its line of the
// grammar (ORDER SyntaxRule), and what each test of the check accepts
// (ORDER SyntaxExpectation), said after "ожидается".
inline constexpr std::string_view kSyntaxRuleNames[] = {
    "Программа", "Заголовок программы", "Раздел описаний", "Группа имён",
    "Раздел операторов", "Присваивание", "Оператор CASE", "Альтернатива",
};
inline constexpr std::string_view kGrammar[] = {
    "<программа> ::= <заголовок программы> <раздел описаний> <раздел операторов>",
    "<заголовок программы> ::= PROGRAM <имя> ;",
    "<раздел описаний> ::= VAR <группа имён> { ; <группа имён> }",
    "<группа имён> ::= <имя> { , <имя> } : INTEGER",
    "<раздел операторов> ::= BEGIN { <присваивание> ; | <оператор CASE> } [ <присваивание> ] END",
    "<присваивание> ::= <имя> := <имя>",
    "<оператор CASE> ::= CASE <имя> OF <альтернатива> { <альтернатива> } END",
    "<альтернатива> ::= <литерал> : <присваивание> ;",
};
inline constexpr std::string_view kExpectations[] = {
    "PROGRAM",
    "имя программы",
    "\";\"",
    "VAR",
    "имя переменной, ещё не описанной",
    "\",\" или \":\"",
    "INTEGER",
    "\";\" или BEGIN",
    "имя переменной, CASE или END",
    "\":=\"",
    "имя переменной",
    "\";\" или END",
    "имя переменной (селектор CASE)",
    "OF",
    "метка CASE (литерал)",
    "\":\"",
    "метка CASE (литерал) или END",
};
// The last line of a failed check's tree in text: FILE:LINE:COL: then this
// and the expectation.
inline constexpr std::string_view kTreeExpected = "ожидалось: ";

// The pictures (picture/): the syntax diagrams' title, and the flowchart's
// title (followed by the program's name), its terminators, the branch of a
// CASE that no label matched, and the mark of statements left out of a
// window of the chart.
inline constexpr std::string_view kDiagramsTitle = "Синтаксические диаграммы";
inline constexpr std::string_view kFlowchartTitle = "Блок-схема программы ";
inline constexpr std::string_view kFlowStart = "Начало";
inline constexpr std::string_view kFlowEnd = "Конец";
inline constexpr std::string_view kFlowNoMatch = "иначе";
inline constexpr std::string_view kFlowLeftOut = "…";

// The message box of the run-all command when the syntax check failed.
inline constexpr std::string_view kRunAllCancelledText = "Ошибка в исходном тексте";
inline constexpr std::string_view kRunAllCancelledCaption = "Трансляция отменена.";
// The same box when the student stopped a translation (F1 or F10) before
// its end: everything is as it was before the command.
inline constexpr std::string_view kStoppedText = "Трансляция прервана: результаты остались прежними.";

// The executor of the assembler text (run/) and the interpreter of
// the source (the tests' interpreter). %1, %2, %3 stand for the line number (from
// 1), a name or number, and a second line number or name.
namespace run {

inline constexpr std::string_view kEnded = "Программа завершена.";
inline constexpr std::string_view kNoEntry = "Нет строки \"END метка\": неизвестно, с какой строки начать";
inline constexpr std::string_view kUnknownEntry = "Строка %1: метка начала %2 нигде не стоит";
inline constexpr std::string_view kUnreadable = "Строка %1: непонятная строка \"%2\"";
inline constexpr std::string_view kUnknownInstruction = "Строка %1: неизвестная команда %2";
inline constexpr std::string_view kOperandCount = "Строка %1: команде %2 нужно другое число операндов";
inline constexpr std::string_view kUnknownName =
    "Строка %1: имя %2 не описано в сегменте данных (фаза 5 не пишет туда первое имя "
    "таблицы, имя программы: переменная с именем программы в этом тексте не существует)";
inline constexpr std::string_view kUnknownLabel = "Строка %1: метка %2 нигде не стоит";
inline constexpr std::string_view kRepeatedLabel = "Строка %1: метка %2 уже стоит в строке %3";
inline constexpr std::string_view kRepeatedVariable = "Строка %1: переменная %2 уже описана в строке %3";
inline constexpr std::string_view kOutOfRange = "Строка %1: число %2 не помещается в 16 бит (от -32768 до 65535)";
inline constexpr std::string_view kUnsupportedRegister = "Строка %1: регистр %2 здесь не поддерживается, только AX и DS";
inline constexpr std::string_view kNotDestination = "Строка %1: в %2 записать нельзя";
inline constexpr std::string_view kTwoMemory = "Строка %1: у команды не могут быть оба операнда в памяти";
inline constexpr std::string_view kSegmentOnly = "Строка %1: в DS можно записать только адрес сегмента данных из AX";
inline constexpr std::string_view kSegmentInAx = "Строка %1: в AX адрес сегмента, а не число";
inline constexpr std::string_view kNoDs =
    "Строка %1: DS ещё не указывает на сегмент данных (нужны mov ax,data и mov ds,ax)";
inline constexpr std::string_view kUnsetCompared =
    "Строка %1: значение переменной %2 не задано (\"?\"), сравнивать его нельзя";
inline constexpr std::string_view kBadInterrupt =
    "Строка %1: поддерживается только int 21h с AH = 4Ch (завершение программы)";
inline constexpr std::string_view kFellOff = "Строка %1: после неё нет команд, а программа не завершена (нет int 21h)";
inline constexpr std::string_view kStepLimit =
    "Строка %1: выполнено %2 шагов, а программа не кончилась: переходы, видимо, идут по кругу";
// Added to kStepLimit: the last jump that went backwards, its line and text.
inline constexpr std::string_view kStepLimitJump = " (последний переход назад: строка %1, %2)";
// Where phase 5's text cannot mean what the source means.
inline constexpr std::string_view kLabelRange =
    "Строка %1: метка CASE %2 не помещается в 16 бит типа INTEGER (от -32768 до 32767): "
    "в исходном тексте ей не равно ни одно значение, а здесь сравниваются 16 бит";
inline constexpr std::string_view kLabelHex =
    "Строка %1: метка CASE %2 в исходном тексте не число, а ассемблер прочтёт её как "
    "шестнадцатеричное число";
inline constexpr std::string_view kLabelNotNumber =
    "Строка %1: метка CASE %2 в исходном тексте не число, а ассемблер прочтёт её как имя, "
    "которого нет в сегменте данных";
inline constexpr std::string_view kLabelRepeated =
    "Строка %1: метка CASE %2 уже сравнивалась в строке %3: повторная метка в исходном тексте "
    "не говорит, какую альтернативу выполнить, а здесь выполняется первая";
inline constexpr std::string_view kReservedName =
    "Строка %1: переменная %2 названа как регистр или слово ассемблера, и ассемблер прочтёт "
    "её не как переменную";
inline constexpr std::string_view kBadName =
    "Строка %1: %2 не может быть именем переменной ассемблера (только латинские буквы, "
    "цифры и _?@$, не с цифры)";

// A starting value typed in that is no INTEGER: said beside its cell.
inline constexpr std::string_view kBadStart = "Начальное значение — целое число от -32768 до 32767 или \"?\"";

// The interpreter of the source program; %1 is a label or a name.
inline constexpr std::string_view kSourceLabelNotNumber = "Метка CASE %1 не целое число";
inline constexpr std::string_view kSourceLabelRange = "Метка CASE %1 не помещается в INTEGER (от -32768 до 32767)";
inline constexpr std::string_view kSourceLabelRepeated = "Метка CASE %1 повторена в одном операторе CASE";
inline constexpr std::string_view kSourceUnset = "Значение селектора %1 не задано (\"?\")";
inline constexpr std::string_view kSourceNotAccepted = "Текст не прошёл бы синтаксический анализ";

// The note of each kind of line: the line itself, " — ", then this.
inline constexpr std::string_view kNoteDash = " — ";
inline constexpr std::string_view kNoteDataSegment = "начало сегмента данных";
inline constexpr std::string_view kNoteCodeSegment = "начало сегмента кода";
inline constexpr std::string_view kNoteSegmentEnd = "конец сегмента";
inline constexpr std::string_view kNoteVariable = "слово (16 бит) для переменной %2, значение не задано";
inline constexpr std::string_view kNoteVariableNumber = "слово (16 бит) для переменной %2, начальное значение %3";
inline constexpr std::string_view kNoteAssume = "сказать ассемблеру, какой сегмент в каком регистре";
inline constexpr std::string_view kNoteLabel = "метка %2: сюда ведут переходы";
inline constexpr std::string_view kNoteComment = "комментарий: ассемблер его пропускает";
inline constexpr std::string_view kNoteEnd = "конец текста программы; выполнение начинается с метки %2";
inline constexpr std::string_view kNoteMovSegment = "загрузить в %2 адрес сегмента данных";
inline constexpr std::string_view kNoteMovDs = "записать адрес сегмента данных в DS: теперь переменные доступны";
inline constexpr std::string_view kNoteMovFromVariable = "скопировать значение переменной %3 в регистр %2";
inline constexpr std::string_view kNoteMovToVariable = "скопировать значение регистра %3 в переменную %2";
inline constexpr std::string_view kNoteMovNumberToRegister = "записать число %3 в регистр %2";
inline constexpr std::string_view kNoteMovNumberToVariable = "записать число %3 в переменную %2";
inline constexpr std::string_view kNoteMovRegisters = "скопировать значение регистра %3 в регистр %2";
inline constexpr std::string_view kNoteCmpNumber = "сравнить %2 с числом %3: если равны, флаг нуля ZF = 1, иначе 0";
inline constexpr std::string_view kNoteCmpVariable =
    "сравнить %2 со значением переменной %3: если равны, флаг нуля ZF = 1, иначе 0";
inline constexpr std::string_view kNoteCmpRegister = "сравнить %2 с регистром %3: если равны, флаг нуля ZF = 1, иначе 0";
inline constexpr std::string_view kNoteJe = "перейти к метке %2, если ZF = 1 (сравнённые значения равны)";
inline constexpr std::string_view kNoteJne = "перейти к метке %2, если ZF = 0 (сравнённые значения не равны)";
inline constexpr std::string_view kNoteJmp = "перейти к метке %2";
inline constexpr std::string_view kNoteInt = "вызвать DOS: функция AH = 4Ch завершает программу";

}  // namespace run

}  // namespace minipas::messages
