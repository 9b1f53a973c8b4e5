#include "ui/credits.h"

#include <QSysInfo>
#include <QtGlobal>

namespace dosivane {
namespace {

// Name, version and maker of the compiler, from its version numbers (the
// version text some builds of GCC carry, "12-posix" for one, names no
// release).
QString CompilerDescription()
{
#if defined(__clang__)
    return QStringLiteral("Clang %1.%2.%3 (projet LLVM)").arg(__clang_major__).arg(__clang_minor__).arg(__clang_patchlevel__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC %1.%2.%3 (projet GNU)").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
    return QStringLiteral("Microsoft Visual C++ %1 (Microsoft)").arg(_MSC_FULL_VER);
#else
    return QStringLiteral("un compilateur C++20");
#endif
}

// The processor the program was built for, as its users name it.
QString ProcessorDescription()
{
    const QString architecture = QSysInfo::buildCpuArchitecture();
    if (architecture == QLatin1String("x86_64"))
        return QStringLiteral("x86-64");
    if (architecture == QLatin1String("wasm"))
        return QStringLiteral("WebAssembly");
    return architecture;
}

} // namespace

QString AuthorCredit()
{
    return QStringLiteral("auteur: l'équipe Dosivane, pour les classes de seconde du lycée");
}

QString AboutText()
{
    return QStringLiteral("réalisé avec Qt " QT_VERSION_STR " (The Qt Company) et ")
         + CompilerDescription() + QStringLiteral(" pour ") + ProcessorDescription()
         + QStringLiteral("; outil destiné aux élèves de seconde de lycée ");
}

} // namespace dosivane
