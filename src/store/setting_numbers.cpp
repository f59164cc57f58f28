#include "store/setting_numbers.h"

#include "store/settings_entries.h"
#include "store/time_computations.h"

namespace store {

namespace {

std::string textOf(const std::optional<long long>& v) {
  return v ? std::to_string(*v) : std::string();
}

}  // namespace

std::string standardLabourRate(const SharedSettings& t) {
  // The rate the initial settings store: any rate a labour cost can be computed with.
  return textOf(t.wholeNumber(shared::standardLabourRate, 0, kMaxLabourAmount));
}

std::string defaultInstallationYear(const SharedSettings& t) {
  return textOf(t.wholeNumber(shared::installationYearDefault, 1900, 9999));
}

int userLogoOffset(const ClientSettings& t) {
  return static_cast<int>(t.wholeNumber(client::userLogoOffset, 0, 3000).value_or(0));
}

}  // namespace store
