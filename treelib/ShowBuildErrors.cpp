/*
 * Runs a build step so that the three expected failure kinds are each shown through ReportError
 * and turned into a false result; any other exception passes through to the caller unreported.
 */
#include "treelib/ShowBuildErrors.h"

#include <new>

#include "common/ExceptionReport.h"
#include "platform/db/Exception.h"
#include "platform/serial/ArchiveException.h"

namespace treelib {

bool ShowBuildErrors(const std::function<void()>& build) {
  try {
    build();
    return true;
  } catch (const dao::Exception& e) {
    ReportError(e);
  } catch (const serial::ArchiveException& e) {
    ReportError(e);
  } catch (const std::bad_alloc& e) {
    ReportError(e);
  }
  return false;
}

}  // namespace treelib
