#pragma once
// What a screen reader says for a keypad key ("7", "plus", "inverse sine"), in the
// language of the run. Read each time it is asked, so a language switch shows at once.
#include <QString>

namespace tb {

// The spoken name of the key that sends `code` (its modified code); empty for none.
QString accessibleKeyName(int code);

} // namespace tb
