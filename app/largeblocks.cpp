// Every block of 2 MiB or more that the window allocates with new goes on
// huge pages (hugepages.h). The editors hold each pane's text as one block,
// zero-filled when it is allocated; on ordinary pages, Memo8's room after
// F10 on a 10 MB program (37 MB) cost 132 ms of page faults on the window's
// thread, and a menu clicked meanwhile waited for them.

#include <cstdlib>
#include <new>

#include "hugepages.h"

void* operator new(std::size_t bytes)
{
    if (void* p = minipas::AllocateMaybeHuge(bytes))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes)
{
    return ::operator new(bytes);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
