// The runtime library refers to one global namespace table; the proxy and the service install
// their own copies of the same table in each context.
#include "XmlDaWebService.nsmap"
