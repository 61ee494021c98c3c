# The Russian words for what went wrong with a file; both windows use them
# (the reading and writing themselves are in text/).
add_library(minipas_files STATIC
    FailureText.cpp FailureText.h Strings.h)
target_include_directories(minipas_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_files PUBLIC minipas_text Qt6::Core)
