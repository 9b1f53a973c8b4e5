// The role a screen reader is given for the windows' group boxes.
//
// Qt gives a group box the role Grouping, which AT-SPI receives as a panel,
// and at-spi2-core's French name of a panel is « tableau de bord »: Orca
// said « résultat tableau de bord » on the way to the result field, and
// « détail des calculs tableau de bord » before the memo of the same name.
// As a section, which Orca takes for layout and does not announce, the group
// box is left out; every field inside names what it holds itself. The group
// box keeps its title as its accessible name for other screen readers.
#pragma once

namespace dosivane {

// Gives every group box of the program the role Section; once is enough,
// more calls change nothing.
void PresentGroupBoxesAsSections();

} // namespace dosivane
