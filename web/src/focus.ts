// Where focus goes when what holds it goes away: a button that disables
// itself hands it to the next one that works, a panel that closes gives it
// back to what opened it. Focus never falls to the page's body.

// Whether an element can take focus now: in the page, shown and enabled.
export function canFocus(element: Element | null): element is HTMLElement {
  return element instanceof HTMLElement && element.isConnected && !(element as HTMLButtonElement).disabled &&
    element.closest("[hidden]") === null && element.getClientRects().length > 0;
}

// After a change to `order` (a row of buttons): if `focused` was one of
// them and can no longer hold focus, the next of them that can takes it.
export function passFocus(focused: Element | null, order: readonly HTMLElement[]): void {
  const at = order.indexOf(focused as HTMLElement);
  if (at < 0 || canFocus(focused)) return;
  for (let k = 1; k < order.length; ++k) {
    const next = order[(at + k) % order.length];
    if (canFocus(next)) {
      next.focus();
      return;
    }
  }
}

// A panel's focus: taken when the student opens it, given back to what
// had it before when the panel closes with focus inside.
export class FocusReturn {
  private opener: HTMLElement | null = null;

  constructor(private readonly panel: HTMLElement, private readonly fallback: () => HTMLElement) {}

  // Focus to `target`, what had it kept for later (unless in the panel).
  take(target: HTMLElement | undefined): void {
    const had = document.activeElement;
    if (had instanceof HTMLElement && had !== document.body && !this.panel.contains(had)) this.opener = had;
    target?.focus();
  }

  // Called just before the panel hides: focus back to its opener when it
  // is inside the panel (or nowhere), else left where the student put it.
  give(): void {
    const had = document.activeElement;
    const opener = this.opener;
    this.opener = null;
    if (had !== null && had !== document.body && !this.panel.contains(had)) return;
    (canFocus(opener) ? opener : this.fallback()).focus();
  }
}
