// The author credit shown by both quit buttons and the about text of the
// molar-mass window.
#pragma once

#include <string>
#include <string_view>

namespace dosivane {

// "auteur: " followed by the author's name and school.
std::string AuthorCredit();

// "réalisé avec " the toolkit (name, version and maker, e.g. "Qt 6.4.2 (The
// Qt Company)"), the compiler this program was built with and the processor
// it was built for, then "; outil destiné aux élèves de seconde de lycée ".
std::string AboutText(std::string_view toolkit);

} // namespace dosivane
