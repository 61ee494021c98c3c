#pragma once
// Every text the saving window shows, in one place (UTF-8).

namespace SaveText {

inline constexpr char kCaption[] = "  Сохранение";
inline constexpr char kDriveLabel[] = "Выберите диск:";
inline constexpr char kFolderLabel[] = "Выберите каталог:";
inline constexpr char kNameLabel[] = "Введите имя файла:";
inline constexpr char kDefaultName[] = "noname.txt";
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kCancel[] = "Отмена";

// The box of a save that failed: %1 the path, %2 the system's reason.
inline constexpr char kErrorTitle[] = "Ошибка";
inline constexpr char kCannotSave[] = "Не удалось сохранить файл\n%1\n\n%2";

// The progress window of a save that takes a moment: %1 the path.
inline constexpr char kProgressCaption[] = "Сохранение";
inline constexpr char kProgressLabel[] = "Сохраняется файл\n%1";
inline constexpr char kProgressCancel[] = "Отмена";
inline constexpr char kProgressStopping[] = "Отменяется сохранение файла\n%1";  // after «Отмена», until rolled back

}  // namespace SaveText
