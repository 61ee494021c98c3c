#pragma once
// The threads Qt's painting borrows, started while memory is plenty.

// Qt's raster painting splits a large fill among the threads of the global
// QThreadPool and waits until every part is done. Once memory has run out
// a new thread cannot start (its stack cannot be mapped); the part handed
// to it never runs and the window waits for ever. So every thread the pool
// may use is started here, at the window's start, and kept: later paints
// only reuse them.
void StartPaintThreads();
