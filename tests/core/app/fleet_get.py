"""GET a URL on loopback for the fleet test; print the body, or with label
names the labels of each series a Prometheus API answer holds, one series a
line, tab-separated (an absent label as empty). Exit 1 when nothing answered
within two seconds, so the caller polls again."""

import json
import sys
import urllib.request

# The environment's proxy settings would send loopback requests elsewhere.
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
try:
    body = opener.open(sys.argv[1], timeout=2).read()
except OSError as error:
    print(error, file=sys.stderr)
    sys.exit(1)

labels = sys.argv[2:]
if not labels:
    sys.stdout.buffer.write(body)
    sys.exit(0)
data = json.loads(body)["data"]
# /api/v1/series answers a list of label sets, /api/v1/query a vector.
series = data if isinstance(data, list) else [item["metric"] for item in data["result"]]
lines = sorted("\t".join(one.get(name, "") for name in labels) for one in series)
sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8"))
