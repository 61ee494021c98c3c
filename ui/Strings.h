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

// The menu bar.
inline constexpr char kSourceMenu[] = "Исходный текст";
inline constexpr char kNewSource[] = "Создать новый";
inline constexpr char kLoadSource[] = "Читать из файла...";
inline constexpr char kSaveSource[] = "Сохранить в файле...";
inline constexpr char kExit[] = "Выход";
inline constexpr char kOptionsMenu[] = "Параметры";
inline constexpr char kFont[] = "Шрифт...";
inline constexpr char kPhasesMenu[] = "Фазы транслятора";
inline constexpr const char* kPhases[] = {
    "1. Форматирование текста", "2. Разбиение на слова", "3. Лексический анализ",
    "4. Синтаксический анализ", "5. Трансляция в ASM",
};
inline constexpr char kRunAll[] = "Выполнить все фазы";
inline constexpr char kAbout[] = "О программе";

// The file-open dialog OpenDialog1 ("recomended" is the program's own spelling).
inline constexpr char kOpenTitle[] = "Выберите исходный файл";
inline constexpr const char* kOpenFilters[] = {
    "Pascal files (*.pas)", "Text files (*.txt)", "All files (not recomended) (*.*)",
};
inline constexpr char kOpenSuffix[] = "pas";

// A source file that cannot be read: its name, then the system's reason.
inline constexpr char kFileErrorCaption[] = "Ошибка";
inline constexpr char kLoadFailed[] = "Не удалось прочитать файл\n%1\n\n%2";

// A command that ran out of memory: what was done of it is undone or
// emptied, and the program goes on.
inline constexpr char kNoMemoryCaption[] = "Ошибка";
inline constexpr char kNoMemory[] = "Недостаточно памяти для выполнения команды.\n\n"
                                    "Результаты, которые она не успела получить, удалены.";
inline constexpr char kNoRoomToTranslate[] = "Недостаточно памяти, чтобы перевести исходный текст такой длины.\n\n"
                                             "Закройте другие программы или сократите текст.";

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
inline constexpr char kTimedOut[] = "Канал или устройство долго не принимает данные";
inline constexpr char kControlCharacter[] = "Имя файла содержит управляющий символ (перевод строки, табуляцию)";

}  // namespace ReasonText
