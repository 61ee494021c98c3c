// The translator compiled to WebAssembly (web/core.cpp): its types as the
// page sees them, and the one call that starts it.

export interface Place {
  line: number;
  column: number;
}

export interface Session {
  exampleSource(): string;
  setPane(memo: number, text: string): void;
  paneText(memo: number): string;
  sourceChanged(): void;
  runPhase(k: number): boolean;
  runAll(): boolean;
  enabled(position: number): boolean;
  page(): number;
  setPage(page: number): void;
  takeCancelled(): boolean;
  clearResults(): void;
  saveBytes(code: string): Uint8Array | null;
  loadFile(name: string, bytes: Uint8Array): { text?: string; message?: string };
  errorPlace(): Place | null;
  statementOfLine(line: number): { from: Place; to: Place } | null;
}

export interface Run {
  setStart(name: string, text: string): boolean;
  restart(): void;
  step(): boolean;
  runToEnd(): void;
  running(): boolean;
  ended(): boolean;
  message(): string;
  currentLine(): number;
  axText(): string;
  zeroFlag(): boolean;
  steps(): number;
  note(line: number): string;
  variablesText(): string;
  variables(): { name: string; value: string }[];
  lastChanges(): string[];
  delete(): void;
}

export interface Texts {
  caption: string;
  sourceHeading: string;
  pageCaptions: string[];
  headings: string[];
  sourceMenu: string;
  newSource: string;
  loadSource: string;
  saveSource: string;
  exit: string;
  optionsMenu: string;
  font: string;
  statementBands: string;
  phasesMenu: string;
  phases: string[];
  runAll: string;
  runMenuItem: string;
  about: string;
  buttonHelps: string[];
  paneNames: string[];
  fileErrorCaption: string;
  textCut: string;
  runAllCancelledCaption: string;
  runAllCancelledText: string;
  saveName: string;
  runCaption: string;
  runColumns: string[];
  runAx: string;
  runZeroFlag: string;
  runNextLine: string;
  runNoNextLine: string;
  runStep: string;
  runToEnd: string;
  runRestart: string;
  runClose: string;
  runSteps: string;
  runBadStart: string;
  fromStatement: string;
  aboutCaption: string;
  aboutYears: string;
  aboutAuthorHeading: string;
  aboutAuthor: string;
  aboutMailLink: string;
  aboutWebLink: string;
  aboutOk: string;
}

export interface Core {
  Session: new () => Session;
  Run: new (session: Session) => Run;
  texts(): Texts;
}

declare function createCore(): Promise<Core>;

export function startCore(): Promise<Core> {
  return createCore();
}

// "%1", "%2"… of a text filled in, as the windows fill theirs.
export function fill(text: string, ...args: (string | number)[]): string {
  return text.replace(/%(\d)/g, (mark, n) => (Number(n) <= args.length ? String(args[Number(n) - 1]) : mark));
}

// A menu text without its "&", and the letter the "&" marks.
export function mnemonic(text: string): { label: string; key: string; at: number } {
  const at = text.indexOf("&");
  if (at < 0) return { label: text, key: "", at: -1 };
  return { label: text.slice(0, at) + text.slice(at + 1), key: text.charAt(at + 1).toLowerCase(), at };
}
