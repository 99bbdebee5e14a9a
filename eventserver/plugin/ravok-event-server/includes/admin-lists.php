<?php
// The operator's lists in wp-admin: readable columns in Portuguese for each record type, the
// count of used codes per destination, and the players' CSV export.

defined( 'ABSPATH' ) || exit;

// Columns of each list after the checkbox and the title: key => label.
function ravok_admin_columns(): array {
	return array(
		'destinosravok'       => array(
			'ravok_dates'    => 'Datas do evento',
			'ravok_place'    => 'Local',
			'ravok_codes_on' => 'Pede código',
			'ravok_distance' => 'Distância mínima',
			'ravok_used'     => 'Códigos usados',
		),
		'passwordsravok'      => array(
			'ravok_code'        => 'Código',
			'ravok_destination' => 'Destino',
			'ravok_code_used'   => 'Usado',
		),
		'alloweddevicesravok' => array( 'ravok_device' => 'Identificador do aparelho' ),
		'clientesravok'       => array(
			'ravok_email'    => 'E-mail',
			'ravok_phone'    => 'Telefone',
			'ravok_shopping' => 'Shopping',
			'ravok_date'     => 'Data do cadastro',
		),
	);
}

function ravok_admin_title_label( string $type ): string {
	$labels = array(
		'destinosravok'       => 'Destino',
		'passwordsravok'      => 'Nome',
		'alloweddevicesravok' => 'Nome',
		'clientesravok'       => 'Nome',
	);
	return $labels[ $type ];
}

function ravok_register_admin_columns(): void {
	foreach ( ravok_admin_columns() as $type => $columns ) {
		add_filter(
			"manage_{$type}_posts_columns",
			static fn( array $all ) => array(
				'cb'    => $all['cb'] ?? '',
				'title' => ravok_admin_title_label( $type ),
			) + $columns
		);
		add_action( "manage_{$type}_posts_custom_column", 'ravok_admin_cell', 10, 2 );
	}
}
add_action( 'admin_init', 'ravok_register_admin_columns' );

// Codes of each destination: destination id => array( 'all' => n, 'used' => n ).
function ravok_code_counts(): array {
	static $counts = null;
	if ( null !== $counts ) {
		return $counts;
	}
	$counts = array();
	$codes  = get_posts( array( 'post_type' => 'passwordsravok', 'post_status' => 'publish', 'numberposts' => -1, 'fields' => 'ids' ) );
	foreach ( $codes as $id ) {
		$destination = (string) get_post_meta( $id, 'password_ravok_passwords_shopping', true );
		$counts[ $destination ]['all'] = ( $counts[ $destination ]['all'] ?? 0 ) + 1;
		$used                          = 'on' === strtolower( (string) get_post_meta( $id, 'password_ravok_used_password', true ) );
		$counts[ $destination ]['used'] = ( $counts[ $destination ]['used'] ?? 0 ) + ( $used ? 1 : 0 );
	}
	return $counts;
}

function ravok_destination_title( string $id ): string {
	$post = ctype_digit( $id ) ? get_post( (int) $id ) : null;
	return $post && 'destinosravok' === $post->post_type ? $post->post_title : ( '' === $id ? '—' : "($id, não existe)" );
}

function ravok_admin_cell( string $column, int $id ): void {
	$meta = static fn( string $key ) => (string) get_post_meta( $id, $key, true );
	switch ( $column ) {
		case 'ravok_dates':
			echo esc_html( $meta( 'destinos_ravok_initial_date' ) . ' a ' . $meta( 'destinos_ravok_final_date' ) );
			break;
		case 'ravok_place':
			$place = $meta( 'destinos_ravok_latitude' ) . ', ' . $meta( 'destinos_ravok_longitude' );
			$map   = $meta( 'destinos_ravok_google_maps' );
			echo $map ? '<a href="' . esc_url( $map ) . '" target="_blank" rel="noopener">' . esc_html( $place ) . '</a>' : esc_html( $place );
			break;
		case 'ravok_codes_on':
			echo in_array( strtolower( $meta( 'destinos_ravok_use_passwords' ) ), array( '1', 'on' ), true ) ? 'Sim' : 'Não';
			break;
		case 'ravok_distance':
			echo esc_html( $meta( 'destinos_ravok_minimum_distance' ) . ' m' );
			break;
		case 'ravok_used':
			$count = ravok_code_counts()[ (string) $id ] ?? array( 'all' => 0, 'used' => 0 );
			echo esc_html( sprintf( '%d de %d', $count['used'], $count['all'] ) );
			break;
		case 'ravok_code':
			echo esc_html( $meta( 'password_ravok_password' ) );
			break;
		case 'ravok_destination':
			echo esc_html( ravok_destination_title( $meta( 'password_ravok_passwords_shopping' ) ) );
			break;
		case 'ravok_code_used':
			echo 'on' === strtolower( $meta( 'password_ravok_used_password' ) ) ? 'Sim' : 'Não';
			break;
		case 'ravok_device':
			echo esc_html( $meta( 'alloweddevices_ravok_id' ) );
			break;
		case 'ravok_email':
			echo esc_html( $meta( 'clientes_ravok_email' ) );
			break;
		case 'ravok_phone':
			echo esc_html( $meta( 'clientes_ravok_phone' ) );
			break;
		case 'ravok_shopping':
			echo esc_html( ravok_destination_title( $meta( 'clientes_ravok_shopping' ) ) );
			break;
		case 'ravok_date':
			echo esc_html( get_the_date( 'd/m/Y H:i', $id ) );
			break;
	}
}

// The export link above the players' list, and the download behind it (operator only, with
// a nonce, so no other page can make a browser fetch the players).
const RAVOK_EXPORT_ACTION = 'ravok_export_players';

function ravok_export_link( array $views ): array {
	$url = wp_nonce_url( admin_url( 'admin-post.php?action=' . RAVOK_EXPORT_ACTION ), RAVOK_EXPORT_ACTION );
	$views['ravok_export'] = '<a href="' . esc_url( $url ) . '">Exportar CSV</a>';
	return $views;
}
add_filter( 'views_edit-' . RAVOK_PRIVATE_TYPE, 'ravok_export_link' );

function ravok_export_download(): void {
	if ( ! current_user_can( get_post_type_object( RAVOK_PRIVATE_TYPE )->cap->read_private_posts ) ) {
		wp_die( 'Sem permissão para exportar os jogadores.', 403 );
	}
	check_admin_referer( RAVOK_EXPORT_ACTION );
	nocache_headers();
	header( 'Content-Type: text/csv; charset=utf-8' );
	header( 'Content-Disposition: attachment; filename="jogadores-' . gmdate( 'Y-m-d' ) . '.csv"' );
	$out = fopen( 'php://output', 'wb' );
	ravok_write_players_csv( $out );
	fclose( $out );
	exit;
}
add_action( 'admin_post_' . RAVOK_EXPORT_ACTION, 'ravok_export_download' );
