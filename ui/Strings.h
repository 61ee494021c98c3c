#pragma once
// Every text the main window shows, in one place (UTF-8). The run-all
// command's message box takes its texts from the translator (messages.h).

#include <cerrno>

namespace MainText {

inline constexpr char kCaption[] = " minipas — учебный транслятор";
inline constexpr char kSourceHeading[] = "Исходный текст:";

// The result pages, by index, and the headings on them.
inline constexpr const char* kPageCaptions[] = {"Текст", "Слова", "Лексемы", "Ошибки", "Результат"};
inline constexpr char kTextHeading[] = "Отформатированный текст:";
inline constexpr char kWordsHeading[] = "Таблица слов:";
inline constexpr char kIdentifiersHeading[] = "Таблица символических имён:";
inline constexpr char kLiteralsHeading[] = "Таблица литералов:";
inline constexpr char kLexemesHeading[] = "Список лексем:";
inline constexpr char kErrorsHeading[] = "Вывод ошибок:";
inline constexpr char kResultHeading[] = "Текст на языке Assembler:";

// The menu bar. "&" marks the letter that Alt takes to the item (its
// mnemonic, shown underlined); it is no part of the caption.
inline constexpr char kSourceMenu[] = "&Исходный текст";
inline constexpr char kNewSource[] = "&Создать новый";
inline constexpr char kLoadSource[] = "&Читать из файла...";
inline constexpr char kSaveSource[] = "Сохранить в &файле...";
inline constexpr char kExit[] = "&Выход";
inline constexpr char kOptionsMenu[] = "&Параметры";
inline constexpr char kFont[] = "&Шрифт...";
inline constexpr char kPhasesMenu[] = "&Фазы транслятора";
inline constexpr const char* kPhases[] = {
    "&1. Форматирование текста", "&2. Разбиение на слова", "&3. Лексический анализ",
    "&4. Синтаксический анализ", "&5. Трансляция в ASM",
};
inline constexpr char kRunAll[] = "&Выполнить все фазы";
inline constexpr char kAbout[] = "&О программе";

// The accessible names and tooltips of the eight picture buttons, in the
// order SpeedButton9, 10, 11 (beside the source pane; their tooltips add
// the shortcut of the menu item), then the save buttons of pages 0 to 4:
// SpeedButton2, 3, 1, 4, 5.
inline constexpr const char* kButtonHelps[] = {
    "Создать новый",
    "Читать из файла...",
    "Сохранить в файле...",
    "Сохранить отформатированный текст в файле...",
    "Сохранить таблицу слов в файле...",
    "Сохранить таблицы и список лексем в файле...",
    "Сохранить вывод ошибок в файле...",
    "Сохранить текст на языке Assembler в файле...",
};
// What a screen reader names the menu bar by, and tells of the source
// pane's keys.
inline constexpr char kMenuBarName[] = "Главное меню";
inline constexpr char kSourceKeys[] = "Ctrl+I вставляет табуляцию; Tab и Shift+Tab переходят к другим частям окна, "
                                      "Ctrl+Tab и Ctrl+Shift+Tab листают страницы результатов.";
// The accessible names of the panes Memo1 to Memo8.
inline constexpr const char* kPaneNames[] = {
    "Исходный текст", "Отформатированный текст", "Таблица слов", "Таблица символических имён",
    "Таблица литералов", "Список лексем", "Вывод ошибок", "Текст на языке Assembler",
};

// The file-open dialog OpenDialog1 ("recomended" is the program's own spelling).
inline constexpr char kOpenTitle[] = "Выберите исходный файл";
inline constexpr const char* kOpenFilters[] = {
    "Pascal files (*.pas)", "Text files (*.txt)", "All files (not recomended) (*.*)",
};
inline constexpr char kOpenSuffix[] = "pas";

// A source file that cannot be read: its name, then the system's reason.
inline constexpr char kFileErrorCaption[] = "Ошибка";
inline constexpr char kLoadFailed[] = "Не удалось прочитать файл\n%1\n\n%2";
// A UTF-8 source that cannot be taken: the file's name, the line, the
// column, then the character and its code point.
inline constexpr char kNotInCodePage[] =
    "Не удалось прочитать файл\n%1\n\nСтрока %2, позиция %3: символа «%4» (U+%5) нет в кодировке Windows-1251.";
// The refusal's way out, and staying with the text as it was.
inline constexpr char kReadAsWindows1251[] = "Читать как Windows-1251";
inline constexpr char kCancel[] = "Отмена";
inline constexpr char kInvalidUtf8[] =
    "Не удалось прочитать файл\n%1\n\nСтрока %2, позиция %3: байты не составляют символа UTF-8.";
// A UTF-16 source: the file's name; told by its mark or by its NUL bytes.
inline constexpr char kUtf16Mark[] =
    "Не удалось прочитать файл\n%1\n\nФайл записан в кодировке UTF-16 (он начинается с её метки порядка байтов). "
    "Сохраните его в кодировке UTF-8 или Windows-1251.";
inline constexpr char kUtf16Nuls[] =
    "Не удалось прочитать файл\n%1\n\nФайл записан в кодировке UTF-16 (каждый второй байт в нём нулевой). "
    "Сохраните его в кодировке UTF-8 или Windows-1251.";

// A command that ran out of memory: what was done of it is undone or
// emptied, and the program goes on.
inline constexpr char kNoMemoryCaption[] = "Ошибка";
inline constexpr char kNoMemory[] = "Недостаточно памяти для выполнения команды.\n\n"
                                    "Результаты, которые она не успела получить, удалены.";
inline constexpr char kNoRoomToTranslate[] = "Недостаточно памяти, чтобы перевести исходный текст такой длины.\n\n"
                                             "Закройте другие программы или сократите текст.";

// The links between the panes: the "Параметры" item that switches the
// statements' colour bands, and the tooltips over a lexeme (its word and
// its table entry) and over an assembler line (the statement it is made
// from, and the source line where that starts).
inline constexpr char kStatementBands[] = "&Раскраска операторов";
inline constexpr char kLexemeWord[] = "Слово %1: %2";
inline constexpr const char* kLexemeEntries[] = {  // by lexeme class 1 to 3
    "Таблица ключевых слов, строка %1: %2",
    "Таблица символических имён, строка %1: %2",
    "Таблица литералов, строка %1: %2",
};
inline constexpr char kFromStatement[] = "Оператор: %1";
inline constexpr char kFromDeclaration[] = "Объявление переменной %1";
inline constexpr char kAtSourceLine[] = " (строка %1 исходного текста)";

}  // namespace MainText

// Why a file could not be read or written, shown in place of the system's
// English words: the system's error number, then the windows' own reasons.
namespace ReasonText {

struct SystemReason {
    int error;
    const char* text;
};
inline constexpr SystemReason kSystemReasons[] = {
    {ENOENT, "Нет такого файла или каталога"},
    {EACCES, "Отказано в доступе"},
    {EPERM, "Операция не позволена"},
    {EISDIR, "Это каталог"},
    {ENOTDIR, "Часть пути не является каталогом"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ENOSPC, "На устройстве не осталось свободного места"},
    {EDQUOT, "Превышена дисковая квота"},
    {EFBIG, "Файл слишком велик"},
    {EROFS, "Файловая система доступна только для чтения"},
    {EIO, "Ошибка ввода-вывода"},
    {ENXIO, "Нет такого устройства или адреса"},
    {ENODEV, "Нет такого устройства"},
    {ELOOP, "Слишком много уровней символических ссылок"},
    {EMFILE, "Слишком много открытых файлов"},
    {ENFILE, "Слишком много открытых файлов в системе"},
    {ETXTBSY, "Текстовый файл занят"},
    {EBUSY, "Устройство или ресурс занято"},
    {EINVAL, "Недопустимое имя или аргумент"},
    {ENOMEM, "Недостаточно памяти"},
    {EAGAIN, "Ресурс временно недоступен"},
    {EPIPE, "Обрыв канала"},
    {EEXIST, "Файл уже существует"},
    {EXDEV, "Ссылка между разными файловыми системами"},
};
inline constexpr char kOtherSystemReason[] = "Системная ошибка %1";  // %1 the error number

inline constexpr char kNotRegular[] = "Это не обычный файл, а канал, сокет, устройство или каталог";
inline constexpr char kTooLarge[] = "Файл больше %1 МиБ: окно не переводит такие большие программы";  // %1 the limit
inline constexpr char kNoReader[] = "Этот именованный канал сейчас никто не читает";
inline constexpr char kCancelled[] = "Сохранение отменено; прежний файл не изменён";
inline constexpr char kNoCopyRoom[] =
    "Файл можно записать только на его прежнее место (у него несколько имён, или его владельца нельзя "
    "сохранить), а копию его прежнего содержимого рядом с ним сделать нельзя; файл не изменён";
inline constexpr char kControlCharacter[] = "Имя файла содержит управляющий символ (перевод строки, табуляцию)";

}  // namespace ReasonText
namespace MainText {

// The panes' context menu, in its order; the shortcut follows each text.
inline constexpr char kUndo[] = "Отменить";
inline constexpr char kRedo[] = "Повторить";
inline constexpr char kCut[] = "Вырезать";
inline constexpr char kCopy[] = "Копировать";
inline constexpr char kPaste[] = "Вставить";
inline constexpr char kTypeTab[] = "Вставить табуляцию";  // in the source pane only, with Ctrl+I
inline constexpr char kDelete[] = "Удалить";
inline constexpr char kSelectAll[] = "Выделить всё";

// A paste or drop into the source pane that did not fit: the limit, then
// the characters left out.
inline constexpr char kTextCut[] = "Вставлено не всё: исходный текст вмещает не больше %1 символов, %2 не поместились.";

// The progress window of a long load or phase command: its caption, and
// the step at work. A translation from phase 1 on (F1, F10) can be
// cancelled there («Отмена», kCancel above); a load cannot.
inline constexpr char kLoadingCaption[] = "Чтение файла";
inline constexpr char kTranslationCaption[] = "Трансляция";
inline constexpr char kLoading[] = "Чтение файла...";
inline constexpr char kTranslating[] = "Трансляция...";
inline constexpr const char* kPhaseSteps[] = {
    "Форматирование текста...", "Разбиение на слова...", "Лексический анализ...",
    "Синтаксический анализ...", "Трансляция в ASM...",
};
inline constexpr char kShowing[] = "Вывод результатов...";

// The page alone: what it says until its translator has started (web/build.mjs
// writes it into the page, which shows it before any of its code runs).
inline constexpr char kStarting[] = "Загрузка...";

}  // namespace MainText
// The window "Разбор": the syntax check's tree, step by step (the rules'
// names, the grammar and what each test expects come from messages.h).
namespace TreeText {

inline constexpr char kCaption[] = "Разбор";
inline constexpr char kMenuItem[] = "&Разбор...";  // "&": Alt+Р in the menu
inline constexpr char kTreeHeading[] = "Дерево разбора:";
inline constexpr char kGrammarHeading[] = "Грамматика:";
inline constexpr char kStep[] = "Следующее слово";
inline constexpr char kRun[] = "До конца";
inline constexpr char kRestart[] = "Сначала";
inline constexpr char kClose[] = "Закрыть";
// The line under the tree: %1 the word's number, %2 the word, %3 what the
// check expects there (a text of messages.h), %4 the error pane's message.
inline constexpr char kExpecting[] = "Слово %1 «%2»: ожидается %3.";
inline constexpr char kExpectingPastEnd[] = "Слова кончились: ожидается %3.";
inline constexpr char kFailed[] = "Ошибка на слове %1 «%2»: ожидалось %3. %4";
inline constexpr char kFailedPastEnd[] = "Ошибка: слова кончились, а ожидалось %3. %4";
inline constexpr char kDone[] = "Разбор закончен: ошибок нет.";

}  // namespace TreeText
// The window "Схема": the program's flowchart (the chart's own words come
// from messages.h).
namespace SchemeText {

inline constexpr char kCaption[] = "Схема";
inline constexpr char kMenuItem[] = "&Схема...";  // "&": Alt+С in the menu
inline constexpr char kSave[] = "Сохранить рисунок...";
inline constexpr char kClose[] = "Закрыть";
inline constexpr char kSaveCaption[] = "Сохранить рисунок";
inline constexpr char kSaveFilters[] = "Рисунок SVG (*.svg);;Рисунок PNG (*.png)";
inline constexpr char kNotSaved[] = "Рисунок не сохранён: %1";  // %1 what went wrong
inline constexpr char kPictureName[] = "Схема.svg";                // the page's download of the picture

}  // namespace SchemeText
