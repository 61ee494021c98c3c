# Reading and writing the program's files without blocking, the memory
# left to the program, and the Russian words for what went wrong; both
# windows use them.
add_library(minipas_files STATIC
    FileAccess.cpp FileAccess.h
    SystemMemory.cpp SystemMemory.h
    FailureText.cpp FailureText.h Strings.h)
target_include_directories(minipas_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_files PUBLIC Qt6::Core)
