#pragma once
// Every text the main window shows, in one place (UTF-8). The run-all
// command's message box takes its texts from the translator (messages.h).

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
inline constexpr char kInvalidUtf8[] =
    "Не удалось прочитать файл\n%1\n\nСтрока %2, позиция %3: байты не составляют символа UTF-8.";

}  // namespace MainText
