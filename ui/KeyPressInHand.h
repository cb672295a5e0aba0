#pragma once

// Whether the event the toolkit is handling now is a key press. A list box
// turns Enter into the same "line activated" notice as a double-click; a
// dialog that gives the two different meanings asks this inside its handler.
bool KeyPressInHand();
