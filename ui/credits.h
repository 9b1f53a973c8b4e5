// The author credit shown by both quit buttons and the about text of the
// molar-mass window.
#pragma once

#include <QString>

namespace dosivane {

// "auteur: " followed by the author's name and school.
QString AuthorCredit();

// "réalisé avec " the toolkit and compiler this program was built with (name,
// version and maker), then "; outil destiné aux élèves de seconde de lycée ".
QString AboutText();

} // namespace dosivane
