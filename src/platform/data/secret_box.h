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
//
// The key is looked after whenever it is used: one that other users could read is made private
// again; one that is damaged (not 32 bytes) is set aside beside itself as "field.key.damaged"
// and made anew, as is a missing one; one that cannot be used (unreadable, another user's, not
// a plain file) is left alone. What was found is handed back as a notice for the user.
class SecretBox {
public:
    struct KeyNotice {
        enum class Kind { None, MadePrivate, MadeAnew, Unusable };
        Kind kind = Kind::None;
        QString keyFile;
        QString setAside; // MadeAnew: where the damaged key is kept (empty when it was missing)
        QString reason;   // Unusable: what is wrong with the key, in words ("cannot be read: ...")
    };

    // The protected form of a text; the empty text stays empty. Nothing when the key cannot be
    // used (the caller must not store the text then).
    static std::optional<QString> protect(const QString &clear, KeyNotice *notice = nullptr);
    // The clear text of a stored value. A value not in the protected form is taken as clear
    // text (a file from before protection). A protected value that does not open with this
    // user's key gives the empty text: it was protected with another key.
    static QString reveal(const QString &stored, KeyNotice *notice = nullptr);
    static bool isProtected(const QString &stored);

    static QString keyFilePath();
};

} // namespace gig::platform
