#!/bin/sh
# Makes the simulated marketplace's test certificate authority and a server
# certificate for its host names. Run by the build; no key is ever committed.
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"

names="market.localhost"
for role in i login sec err tradearchive trade buyertrade rate; do
  names="$names $role.market.localhost"
done
# elsewhere.localhost stands for a site outside the marketplace, which a
# redirect may point to; its certificate is good, so only the program's own
# rule can keep it from following.
names="$names wwc.cdn.localhost elsewhere.localhost"

# The names the server certificate was made for are kept beside it: a build
# directory made before a name was added gets a new certificate, not the old one.
if [ -f server.pem ] && [ -f server.key ] && [ -f ca.pem ] && [ -f server.names ] &&
  [ "$(cat server.names)" = "$names" ]; then
  # Up to date; touched so that the build does not run this again.
  touch ca.pem server.pem server.key
  exit 0
fi

san=""
for name in $names; do san="$san${san:+,}DNS:$name"; done

# The authority is kept when there is one, so that a copy of it already
# handed to a program still trusts the new server certificate.
if ! [ -f ca.pem ] || ! [ -f ca.key ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -sha256 \
    -subj "/CN=Tesmira simulated marketplace test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout ca.key -out ca.pem 2>/dev/null
fi
openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=market.localhost" \
  -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nkeyUsage=digitalSignature,keyEncipherment\n' "$san" >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -sha256 \
  -extfile server.ext -out server.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
printf '%s\n' "$names" >server.names
