# SPDX-License-Identifier: MIT
# Debian's hardening, for everything built here, the libraries the programs
# are linked from included: position-independent executables, the stack
# protector, format-string checks, fortified libc calls, and relocations made
# read-only once bound, all of them at start (full RELRO with BIND_NOW).
# dpkg-buildflags says which flags these are; only the ones it adds when the
# hardening features are on are taken, so the build type keeps its own
# optimisation and debug flags.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags is missing: it is in dpkg-dev, which scripts/install-deps installs")
endif()

# The compiler would make them so by default; asked for, they are so with any.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# brulomka_dpkg_flags(VARIABLE FLAGS OPTIONS): the FLAGS (CPPFLAGS, CXXFLAGS
# or LDFLAGS) dpkg-buildflags gives with DEB_BUILD_MAINT_OPTIONS=OPTIONS.
function(brulomka_dpkg_flags variable flags options)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                ${DPKG_BUILDFLAGS} --get ${flags}
        OUTPUT_VARIABLE given OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(given UNIX_COMMAND "${given}")
    set(${variable} ${given} PARENT_SCOPE)
endfunction()

# brulomka_hardening_flags(VARIABLE FLAGS FEATURES): the FLAGS that the
# hardening FEATURES add to those given with every hardening feature off.
function(brulomka_hardening_flags variable flags features)
    brulomka_dpkg_flags(hardened ${flags} ${features})
    brulomka_dpkg_flags(plain ${flags} hardening=-all)
    if(plain)
        list(REMOVE_ITEM hardened ${plain})
    endif()
    set(${variable} ${hardened} PARENT_SCOPE)
endfunction()

block()
    # The sanitizers' runtime does not check the fortified (_chk) variants of
    # the libc calls it intercepts, so fortify would hide from
    # AddressSanitizer the overflows it is there to find, or make it report
    # some that are not there: the sanitized build has the rest of the
    # hardening.
    set(features hardening=+all)
    if(BRULOMKA_SANITIZE)
        string(APPEND features ,-fortify)
    endif()
    brulomka_hardening_flags(preprocessor CPPFLAGS ${features})
    brulomka_hardening_flags(compiler CXXFLAGS ${features})
    brulomka_hardening_flags(linker LDFLAGS ${features})
    # glibc's fortify needs the optimiser and warns without it, which fails
    # the warnings-as-errors build: unoptimised builds go without.
    list(TRANSFORM preprocessor REPLACE "^-D_FORTIFY_SOURCE=.*"
         "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:\\0>")
    add_compile_options(${preprocessor} ${compiler})
    add_link_options(${linker})
endblock()
