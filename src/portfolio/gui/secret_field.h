// Emptying a masked field that held a password. User-interface thread
// only.
#pragma once

class QLineEdit;

namespace pw {

// Overwrites the characters field holds in the buffer it holds them in,
// then empties it, so that the freed buffer keeps no password. What Qt
// keeps elsewhere cannot be reached from here: the shorter buffers the
// text outgrew while it was typed, the field's undo steps and the key
// events, one character each.
void WipeSecretField(QLineEdit* field);

}  // namespace pw
