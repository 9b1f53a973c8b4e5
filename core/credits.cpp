#include "core/credits.h"

namespace dosivane {
namespace {

#define DOSIVANE_TEXT(x) #x
#define DOSIVANE_NUMBER(x) DOSIVANE_TEXT(x)

// Name, version and maker of the compiler, from its version numbers (the
// version text some builds of GCC carry, "12-posix" for one, names no
// release).
constexpr std::string_view CompilerDescription =
#if defined(__clang__)
    "Clang " DOSIVANE_NUMBER(__clang_major__) "." DOSIVANE_NUMBER(__clang_minor__) "."
    DOSIVANE_NUMBER(__clang_patchlevel__) " (projet LLVM)";
#elif defined(__GNUC__)
    "GCC " DOSIVANE_NUMBER(__GNUC__) "." DOSIVANE_NUMBER(__GNUC_MINOR__) "."
    DOSIVANE_NUMBER(__GNUC_PATCHLEVEL__) " (projet GNU)";
#elif defined(_MSC_VER)
    "Microsoft Visual C++ " DOSIVANE_NUMBER(_MSC_FULL_VER) " (Microsoft)";
#else
    "un compilateur C++20";
#endif

// The processor the program was built for, as its users name it.
constexpr std::string_view ProcessorDescription =
#if defined(__x86_64__) || defined(_M_X64)
    "x86-64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    "arm64";
#elif defined(__wasm__)
    "WebAssembly";
#elif defined(__i386__) || defined(_M_IX86)
    "x86";
#else
    "un processeur";
#endif

#undef DOSIVANE_NUMBER
#undef DOSIVANE_TEXT

} // namespace

std::string AuthorCredit()
{
    return "auteur: l'équipe Dosivane, pour les classes de seconde du lycée";
}

std::string AboutText(std::string_view toolkit)
{
    std::string text = "réalisé avec ";
    text += toolkit;
    text += " et ";
    text += CompilerDescription;
    text += " pour ";
    text += ProcessorDescription;
    text += "; outil destiné aux élèves de seconde de lycée ";
    return text;
}

} // namespace dosivane
