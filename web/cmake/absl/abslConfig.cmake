# absl::flat_hash_map, absl::flat_hash_set and absl::inlined_vector for
# WebAssembly: Debian's installed headers, and the sources they need at
# link time (the empty group of the tables, the hash's seed, the string
# hashes, and the inlined vector's throw and log), taken from Debian's
# source package of the same version.
if(NOT TARGET absl::flat_hash_map)
    set(_src ${MINIPAS_ABSL_SOURCE}/absl)
    add_library(minipas_absl STATIC
        ${_src}/container/internal/raw_hash_set.cc
        ${_src}/hash/internal/hash.cc
        ${_src}/hash/internal/city.cc
        ${_src}/hash/internal/low_level_hash.cc
        ${_src}/base/internal/throw_delegate.cc   # absl::InlinedVector's at()
        ${_src}/base/internal/raw_logging.cc)     # and its checks
    target_include_directories(minipas_absl SYSTEM PUBLIC ${MINIPAS_ABSL_HEADERS})
    target_compile_options(minipas_absl PRIVATE -w)
    add_library(absl::flat_hash_map ALIAS minipas_absl)
    add_library(absl::flat_hash_set ALIAS minipas_absl)
    add_library(absl::inlined_vector ALIAS minipas_absl)  # headers only
endif()
set(absl_FOUND TRUE)
