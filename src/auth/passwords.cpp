/*
 * Hashes operator passwords with libsodium and checks typed ones against a stored hash or plain
 * value. hash() and verify() go through ensureInit() before they use the library. The prefix test
 * in isHash() picks the branch in verify() and also decides needsRehash(), so the two agree on
 * what counts as plain.
 */
#include "passwords.h"
#include <sodium.h>
#include <stdexcept>

namespace passwords {
namespace {

void ensureInit()
{
    // The static runs sodium_init() once and keeps its result, so a failure throws on later calls
    // too. A return of 1 means already initialised and passes.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QStringLiteral("$argon2"));
}

} // namespace

QString hash(const QString& password)
{
    ensureInit();
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), quint64(p.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& typed)
{
    ensureInit();
    if (!isHash(stored)) {
        // A plain value is compared in constant time too, so timing tells nothing about it.
        const QByteArray s = stored.trimmed().toUtf8();
        const QByteArray p = typed.toUtf8();
        return s.size() == p.size() && sodium_memcmp(s.constData(), p.constData(), size_t(s.size())) == 0;
    }
    const QByteArray s = stored.toLatin1();
    const QByteArray p = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

bool needsRehash(const QString& stored)
{
    return !isHash(stored);
}

} // namespace passwords
