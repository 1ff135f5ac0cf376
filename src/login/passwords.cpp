/*
 * Builds the trimmed, safeText form of a password and the jxc_admin condition that matches a name
 * with it.
 */
#include "login/passwords.h"

#include "common/textGuards.h"
#include "database/sqlText.h"

namespace pos {

std::string storedPasswordForm(std::string_view typed) { return safeText(trimBlanks(typed)); }

std::string operatorWithPassword(const std::string& name, std::string_view typed) {
    return "a_name=" + sqlQuote(name) + " and a_pwd=" + sqlQuote(storedPasswordForm(typed));
}

}  // namespace pos
