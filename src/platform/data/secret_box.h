#pragma once

#include <QString>

#include <optional>

namespace gig::platform {

// Keeps a text field protected at rest: encrypted (libsodium secretbox) with a key that belongs
// to the user, not to the program. The key is 32 random bytes in a file of its own in the
// user's configuration folder ("Gigdates/field.key", mode 0600), made on first need.
//
// The protected form is "$gsb1$" followed by base64 of nonce and box: a password of up to 146
// UTF-8 bytes stays within 255 characters; a longer one is protected all the same and stored
// longer.
class SecretBox {
public:
    // The protected form of a text; the empty text stays empty. Nothing when the key cannot be
    // read or made (the caller must not store the text then).
    static std::optional<QString> protect(const QString &clear);
    // The clear text of a stored value. A value not in the protected form is taken as clear
    // text (a file from before protection). A protected value that does not open with this
    // user's key gives the empty text: it was protected for someone else.
    static QString reveal(const QString &stored);
    static bool isProtected(const QString &stored);

    static QString keyFilePath();
};

} // namespace gig::platform
