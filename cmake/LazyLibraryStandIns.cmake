# Writes the stand-ins for one shared library (see LazyLibrary.cmake), run at build time:
# cmake -DLIBRARY=<file> -DPREFIX=<symbol prefix> -DOUT=<output path without extension>
#       -DNM=<nm> -DREADELF=<readelf> -P LazyLibraryStandIns.cmake
# Writes <OUT>.S (the stand-ins, x86-64) and <OUT>_names.cpp (what the loader looks up).

set(library "${LIBRARY}")
set(prefix "${PREFIX}")
execute_process(COMMAND ${READELF} -d "${library}" OUTPUT_VARIABLE dynamic)
string(REGEX MATCH "Library soname: \\[([^]]+)\\]" _ "${dynamic}")
set(soname "${CMAKE_MATCH_1}")
if(NOT soname)
  message(FATAL_ERROR "${library} has no SONAME to load it by")
endif()
execute_process(COMMAND ${NM} -D --defined-only --format=posix "${library}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the functions of ${library}")
endif()

# Functions only (T, W, i), in their default version (name@@version, or no version);
# name@version lines are older versions kept for old programs, which a link never picks.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_]*(@@[^ \n]+)? [TWi] " entries "${listing}")
set(names "")
set(versions "")
set(standins "")
set(firsts "")
set(slots "")
set(index 0)
foreach(entry IN LISTS entries)
  string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)(@@([^ \n]+))?" _ "${entry}")
  set(name "${CMAKE_MATCH_1}")
  set(version "${CMAKE_MATCH_3}")
  math(EXPR offset "${index} * 8")
  string(APPEND names "    \"${name}\",\n")
  string(APPEND versions "    \"${version}\",\n")
  string(APPEND standins
    "    .globl ${name}\n    .hidden ${name}\n    .type ${name}, @function\n    .p2align 3\n"
    "${name}:\n    jmp *${prefix}_slots+${offset}(%rip)\n    .size ${name}, .-${name}\n")
  string(APPEND firsts "${prefix}_first_${index}:\n    pushq $${index}\n    jmp ${prefix}_resolve\n")
  string(APPEND slots "    .quad ${prefix}_first_${index}\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  message(FATAL_ERROR "found no functions in ${library}")
endif()

file(WRITE ${OUT}.S
"// Generated from ${library}: stand-ins for the functions of ${soname}.
  .text
${standins}
${firsts}
// Entered with the function's index pushed above the caller's return address, and the
// caller's arguments still in their registers: keep them, ask for the function, enter it.
${prefix}_resolve:
  pushq %rdi
  pushq %rsi
  pushq %rdx
  pushq %rcx
  pushq %r8
  pushq %r9
  pushq %rax
  subq $136, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  leaq ${prefix}_library(%rip), %rdi
  movq 192(%rsp), %rsi
  call PanelLazyLibraryResolve@PLT
  movq %rax, %r11
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $136, %rsp
  popq %rax
  popq %r9
  popq %r8
  popq %rcx
  popq %rdx
  popq %rsi
  popq %rdi
  addq $8, %rsp
  jmp *%r11

  .data
  .p2align 3
  .globl ${prefix}_slots
  .hidden ${prefix}_slots
${prefix}_slots:
${slots}
  .section .note.GNU-stack,\"\",@progbits
")
file(WRITE ${OUT}_names.cpp
"// Generated from ${library}: what to load for the stand-ins of ${soname}.
#include \"platform/LazyLibrary.h\"

namespace
{
const char* const names[] = {
${names}};
const char* const versions[] = {
${versions}};
} // namespace

extern \"C\"
{
__attribute__ ((visibility (\"hidden\"))) extern void* ${prefix}_slots[];
__attribute__ ((visibility (\"hidden\"))) platform::LazyLibrary ${prefix}_library { \"${soname}\", ${index}, names, versions, ${prefix}_slots, nullptr };
}
")
