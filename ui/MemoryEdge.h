#pragma once
// The edge of a command that can run out of memory. Qt cannot carry an
// exception through its event loop (the program would end with the
// student's work), so every command a window runs is caught here.

#include <new>

// Runs COMMAND; memory that runs out in it calls NO_MEMORY instead.
template <class Command, class NoMemory>
void CatchNoMemory(const Command& command, const NoMemory& noMemory)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        noMemory();
    }
}

// A slot of FORM that hands memory running out to FORM's OutOfMemory
// signal, for a window whose owner frees what it can and tells the student.
template <class Form, class... Args>
auto GuardedSlot(Form* form, void (Form::*slot)(Args...))
{
    return [form, slot](Args... args) {
        CatchNoMemory([&] { (form->*slot)(args...); }, [form] { emit form->OutOfMemory(); });
    };
}
