"""A YAML reader and the round trip the YAML tests compare it across."""
import yaml

import zantibrel

# The library's reader written in C where it was built with it: the same
# reading, faster.
LOADER = getattr(yaml, "CSafeLoader", yaml.SafeLoader)


def loaded(text):
    return list(yaml.load_all(text, Loader=LOADER))


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))
