#include "PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

namespace {

void StartAll()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);  // a thread once started stays
    // Each task waits until all have started, so that no task reuses the
    // thread of another and the pool starts one thread a task. The
    // semaphores outlive the tasks: a task may still be inside its last
    // release when this function returns.
    static QSemaphore started;
    static QSemaphore release;
    static QSemaphore finished;
    const int count = pool->maxThreadCount();
    for (int i = 0; i < count; ++i)
        pool->start([] {
            started.release();
            release.acquire();
            finished.release();
        });
    started.acquire(count);
    release.release(count);
    finished.acquire(count);
}

}  // namespace

void StartPaintThreads()
{
    static const bool started = (StartAll(), true);  // once a process
    (void)started;
}
