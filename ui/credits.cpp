#include "ui/credits.h"

#include <QtGlobal>

namespace dosivane {
namespace {

// Name, version and maker of the compiler, from its own version macros.
QString CompilerDescription()
{
#if defined(__clang__)
    return QStringLiteral("Clang " __clang_version__ " (projet LLVM)");
#elif defined(__GNUC__)
    return QStringLiteral("GCC " __VERSION__ " (projet GNU)");
#elif defined(_MSC_VER)
    return QStringLiteral("Microsoft Visual C++ %1 (Microsoft)").arg(_MSC_FULL_VER);
#else
    return QStringLiteral("un compilateur C++20");
#endif
}

} // namespace

QString AuthorCredit()
{
    return QStringLiteral("auteur: l'équipe Dosivane, pour les classes de seconde du lycée");
}

QString AboutText()
{
    return QStringLiteral("réalisé avec Qt " QT_VERSION_STR " (The Qt Company) et ")
         + CompilerDescription()
         + QStringLiteral("; outil destiné aux élèves de seconde de lycée ");
}

} // namespace dosivane
