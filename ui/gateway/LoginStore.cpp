/*
 * Keeps one login as two profile entries, a user name and a password hash, and decides what the OK
 * of the login dialog does with the typed text. Check mode goes to Check, which reads the entries;
 * choose mode validates the input first and then writes through Set. Each refusal shows a message
 * and returns false, on which the dialog stays open.
 */
#include "ui/gateway/LoginStore.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <sodium.h>

namespace {

constexpr const char* kSection = "Setting";
constexpr const char* kUserEntry = "LoginUser";
constexpr const char* kHashEntry = "LoginPasswordHash";

bool SodiumReady()
{
    // The static makes the first call run sodium_init and later ones reuse its result. It returns
    // 1 when the library is already initialised, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

CLoginStore::Cost CLoginStore::InteractiveCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

bool CLoginStore::IsSet() const
{
    return !m_profile.GetString(kSection, kUserEntry).empty() && !m_profile.GetString(kSection, kHashEntry).empty();
}

bool CLoginStore::Set(const std::string& user, const std::string& password)
{
    if (!SodiumReady())
        return false;
    // The string carries the algorithm, the cost and the salt beside the hash and ends in a zero,
    // so it is stored as text and Check needs no m_cost.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), m_cost.opsLimit, m_cost.memLimit) != 0)
        return false;
    // The hash first: a user name without a hash is no login, never one without a password.
    return m_profile.WriteString(kSection, kHashEntry, hash) && m_profile.WriteString(kSection, kUserEntry, user);
}

bool CLoginStore::Check(const std::string& user, const std::string& password) const
{
    // IsSet comes before the comparison, so an empty user name cannot match a missing entry.
    if (!SodiumReady() || !IsSet() || user != m_profile.GetString(kSection, kUserEntry))
        return false;
    const std::string hash = m_profile.GetString(kSection, kHashEntry);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string& CLoginStore::ProfilePath() const
{
    return m_profile.Path();
}

bool LoginDialogOk(CLoginStore& store, LoginMode mode, const std::string& user, const std::string& password,
                   const std::string& confirmation)
{
    if (mode == LoginMode::Check) {
        if (store.Check(user, password))
            return true;
        UserInterface().ShowMessage(LoadResString(IDS_USER_OR_PASSWORD_IS_ERROR), UiIcon::Warning);
        return false;
    }
    // Emptiness is tested before the confirmation, because two empty passwords would count as
    // equal.
    if (user.empty() || password.empty()) {
        UserInterface().ShowMessage(LoadResString(IDS_PLEASE_INPUT_USER_AND_PASSWORD), UiIcon::Warning);
        return false;
    }
    if (password != confirmation) {
        UserInterface().ShowMessage(LoadResString(IDS_PASSWORDS_DIFFER), UiIcon::Warning);
        return false;
    }
    if (!store.Set(user, password)) {
        UserInterface().ShowMessage(FormatText(LoadResString(IDS_FAILED_TO_STORE_LOGIN), {store.ProfilePath()}),
                                    UiIcon::Error);
        return false;
    }
    return true;
}
