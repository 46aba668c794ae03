// The login that guards the gateway settings pages of this tool: a user name and a salted, slow
// hash of the password (libsodium's crypto_pwhash_str), kept as settings in the profile, whose
// file only its owner can read. There is no built-in password: until one is chosen, the login
// dialog asks for one. The gateway's web service itself carries no credentials.
#pragma once

#include <cstddef>
#include <string>

class CProfile;

class CLoginStore {
public:
    // The cost of the hash; tests pass libsodium's minimum to stay quick.
    struct Cost {
        unsigned long long opsLimit;
        std::size_t memLimit;
    };
    // libsodium's interactive limits.
    static Cost InteractiveCost();

    // The profile must outlive the store.
    explicit CLoginStore(CProfile& profile, Cost cost = InteractiveCost()) : m_profile(profile), m_cost(cost) {}

    // True once a user name and a password hash are stored.
    bool IsSet() const;
    // Stores the user name and the hash of the password (never the password itself); false
    // when hashing fails or the profile cannot be written.
    bool Set(const std::string& user, const std::string& password);
    // True when the user name equals the stored one exactly and the password verifies against
    // the stored hash; false without a stored login.
    bool Check(const std::string& user, const std::string& password) const;
    // The file the login is kept in.
    const std::string& ProfilePath() const;

private:
    CProfile& m_profile;
    Cost m_cost;
};

enum class LoginMode {
    Check,   // a login is set: the user enters it
    Choose,  // none is set yet: the user chooses one (password twice)
};

// The OK of the login dialog. Check: true when the login matches, else message 61212. Choose:
// refuses an empty user name or password (61231) and two different passwords (61230), stores
// the login (61232 when that fails) and returns true. Messages go to the user interface.
bool LoginDialogOk(CLoginStore& store, LoginMode mode, const std::string& user, const std::string& password,
                   const std::string& confirmation);
