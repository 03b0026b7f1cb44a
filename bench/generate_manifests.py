"""A YAML stream of Kubernetes manifests as `kubectl get -o yaml` and a
chart's templates write them (Deployments, Services, ConfigMaps with a
script in a literal block, blank lines between a file's sections), for
measuring compress on YAML with bench/run_benchmarks.py --input.

    .venv/bin/python bench/generate_manifests.py 10MB > /tmp/manifests.yaml
"""
import random
import sys
from pathlib import Path

import yaml

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_corpus import parse_size  # noqa: E402

NAMES = ["web", "api", "worker", "cache", "db", "queue", "auth", "billing", "search", "gateway"]


class Literal(str):
    """A text the dumper writes as a literal block scalar ("|")."""


class ManifestDumper(getattr(yaml, "CSafeDumper", yaml.SafeDumper)):
    pass


ManifestDumper.add_representer(
    Literal, lambda dumper, text: dumper.represent_scalar("tag:yaml.org,2002:str", str(text), style="|"))


def metadata(rng, name, i):
    return {"name": f"{name}-{i}", "namespace": rng.choice(["default", "shop", "ops"]),
            "labels": {"app": name, "tier": rng.choice(["frontend", "backend"]), "release": f"r{i % 7}"}}


def deployment(rng, name, i):
    container = {"name": name, "image": f"registry.example.org/{name}:1.{rng.randrange(40)}.{rng.randrange(9)}",
                 "ports": [{"containerPort": rng.choice([80, 443, 8080, 9090]), "protocol": "TCP"}],
                 "env": [{"name": f"{name.upper()}_{key}", "value": str(rng.randrange(1000))}
                         for key in rng.sample(["PORT", "WORKERS", "TIMEOUT", "LEVEL", "REGION"], 3)],
                 "resources": {"limits": {"cpu": f"{rng.choice([100, 250, 500])}m", "memory": "256Mi"}},
                 "readinessProbe": {"httpGet": {"path": "/healthz", "port": 8080}, "periodSeconds": 10}}
    return {"apiVersion": "apps/v1", "kind": "Deployment", "metadata": metadata(rng, name, i),
            "spec": {"replicas": rng.randint(1, 5), "selector": {"matchLabels": {"app": name}},
                     "template": {"metadata": {"labels": {"app": name}}, "spec": {"containers": [container]}}}}


def service(rng, name, i):
    return {"apiVersion": "v1", "kind": "Service", "metadata": metadata(rng, name, i),
            "spec": {"selector": {"app": name}, "type": rng.choice(["ClusterIP", "NodePort"]),
                     "ports": [{"port": 80, "targetPort": rng.choice([8080, 9090]), "protocol": "TCP"}]}}


def config_map(rng, name, i):
    script = "\n".join(f"echo step {n} for {name}" for n in range(rng.randint(2, 6))) + "\n"
    return {"apiVersion": "v1", "kind": "ConfigMap", "metadata": metadata(rng, name, i),
            "data": {"LOG_LEVEL": rng.choice(["info", "debug"]), "entrypoint.sh": Literal(script)}}


def manifest(rng, i):
    name = rng.choice(NAMES)
    document = rng.choice([deployment, deployment, service, config_map])(rng, name, i)
    text = yaml.dump(document, Dumper=ManifestDumper, sort_keys=False, width=10**6)
    # A chart's templates part a manifest's sections with blank lines.
    if rng.random() < 0.3:
        text = text.replace("\nspec:", "\n\nspec:", 1)
    return "---\n" + text


def generate(size, seed=0):
    rng = random.Random(seed)
    parts, total, i = [], 0, 0
    while total < size:
        part = manifest(rng, i)
        parts.append(part)
        total += len(part.encode())
        i += 1
    return "".join(parts)


if __name__ == "__main__":
    sys.stdout.write(generate(parse_size(sys.argv[1] if len(sys.argv) > 1 else "10MB")))
