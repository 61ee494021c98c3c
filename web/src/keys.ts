// The menus' underlined letters under any keyboard layout: a student types
// Pascal on the Latin layout, and Alt with the key that carries «И» on the
// Russian one (B) still opens «Исходный текст».

// The Russian letter on each physical key (ЙЦУКЕН), by KeyboardEvent.code.
const kRussianLetters: Record<string, string> = {
  Backquote: "ё", KeyQ: "й", KeyW: "ц", KeyE: "у", KeyR: "к", KeyT: "е", KeyY: "н", KeyU: "г", KeyI: "ш", KeyO: "щ",
  KeyP: "з", BracketLeft: "х", BracketRight: "ъ", KeyA: "ф", KeyS: "ы", KeyD: "в", KeyF: "а", KeyG: "п", KeyH: "р",
  KeyJ: "о", KeyK: "л", KeyL: "д", Semicolon: "ж", Quote: "э", KeyZ: "я", KeyX: "ч", KeyC: "с", KeyV: "м",
  KeyB: "и", KeyN: "т", KeyM: "ь", Comma: "б", Period: "ю",
};

// The letters a key press may stand for as a mnemonic, the one it typed
// first, then the Russian letter on the same key (digits are digits on both).
export function mnemonicLetters(e: KeyboardEvent): string[] {
  const typed = e.key.length === 1 ? e.key.toLowerCase() : "";
  const digit = /^(Digit|Numpad)(\d)$/.exec(e.code)?.[2];
  const onKey = kRussianLetters[e.code] ?? digit ?? "";
  return [typed, onKey].filter((letter, i, all) => letter !== "" && all.indexOf(letter) === i);
}

// The first of `list` whose mnemonic the key press stands for, the letter
// typed taking precedence; -1 when none.
export function findByMnemonic<T>(list: readonly T[], keyOf: (item: T) => string, e: KeyboardEvent): number {
  for (const letter of mnemonicLetters(e)) {
    const at = list.findIndex((item) => keyOf(item) === letter);
    if (at >= 0) return at;
  }
  return -1;
}
